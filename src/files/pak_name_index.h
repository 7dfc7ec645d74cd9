// The index behind FindArchiveEntry (files/pak_archive.h, defined beside the index): for every name (A-Z
// lowered), the entry the lookup returns. Indexing an archive as it is pushed at the head of the registry
// keeps the search order exactly: the newest archive's entries replace older ones, and within an archive
// the earliest visible record of a name wins.
#pragma once

struct UnpackedFilePakStruct;

// Called by the registry right after archive became its head.
void IndexArchiveEntries(UnpackedFilePakStruct* archive);
