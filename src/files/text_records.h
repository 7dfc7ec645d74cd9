// ReadInterpolatableString: the formatted reader of every text data file (ACT headers, scene files, scripts,
// item, sound and visual lists). Values are separated by white space, line ends included; each caller reads
// as many values as its record holds. Called by every text-file loader on the game thread.
#pragma once

class UnpackedFileBase;

// Reads one value from stream per conversion of format, storing each through the next pointer argument:
//   %d %D %u %U  a signed decimal into an int32_t* (0 when no digit is there)
//   %x %X        a hexadecimal number into an int32_t*; a '-' anywhere in it makes it negative
//   %s %S        a word up to the next white space into a char* buffer, zero-terminated
// A width between '%' and 's' (as in "%31s") limits the characters stored, the rest of the word being
// skipped: pass the buffer size minus one whenever the file may hold longer words. Other characters of the
// format are ignored (they are not matched against the input), and '%' with any other letter only skips
// white space. The character that ended the last value is given back to the stream unless it was a carriage
// return or the end. At the end of the stream numbers read as 0 and words as empty; a token that does not fit
// its conversion gives 0 and is left for the next one.
void ReadInterpolatableString(UnpackedFileBase* stream, const char* format, ...);

// The value of a hexadecimal digit (either case), or -1 for any other character. Shared with the script
// reader, which reads words first and numbers from them.
int HexDigit(int c);
