/*
 * Ties the platform hooks of a run to optional parts that the constructor builds from the setup:
 * player, recorder, clock and timedemo figures. Pointer reads, key reads and empty polls feed the
 * sample counter; when it moves, CounterMoved advances the replay, writes the shots that are due
 * and arms the quit. Presented keeps the frame that shots and the trace need.
 */
#include "platform/runner_session.h"

#include "platform/shot_bmp.h"

#include <utility>

RunnerSession::RunnerSession(RunnerSetup setup)
    : trace(setup.trace), cpuMs(setup.cpuMs), shotFolder(std::move(setup.shotFolder)) {
    if (setup.replay) {
        // The scan comes first because the events are moved into the player below. One shot among
        // them is enough to make Presented keep frames.
        for (const ReplayEvent& event : setup.events) {
            keepFrame |= event.kind == ReplayEventKind::Shot;
        }
        player.emplace(std::move(setup.events));
        clock.emplace(false, setup.realNs, setup.sleepNs);
    }
    if (setup.record != nullptr) {
        recorder.emplace(setup.record);
        clock.emplace(true, setup.realNs, setup.sleepNs);
    }
    keepFrame |= trace != nullptr;
    if (setup.timedemo && cpuMs != nullptr) {
        timedemo.emplace();
    }
}

void RunnerSession::CursorPos(int* x, int* y) {
    // The counter moves first, so the replay has applied this tick's events before its pointer is
    // read below.
    counter.Sample();
    if (timedemo) {
        timedemo->Sample(cpuMs());
    }
    CounterMoved();
    if (player) {
        *x = player->CursorX();
        *y = player->CursorY();
    } else if (recorder) {
        recorder->Cursor(counter.Current(), *x, *y);
    }
}

int RunnerSession::KeyDown(int virtualKey, int realDown) {
    // Counted before answering, as this read may itself move the counter and bring in new replay
    // events.
    CountRead();
    if (player) {
        return player->KeyDown(virtualKey) ? 1 : 0;
    }
    if (recorder) {
        return recorder->Key(counter.Current(), virtualKey, realDown != 0) ? 1 : 0;
    }
    return realDown;
}

bool RunnerSession::TakeQuit() {
    // closeDue stays set once the replay asks to close, while CounterMoved clears quitDelivered,
    // so one poll per sample gets true.
    if (!closeDue || quitDelivered) {
        return false;
    }
    quitDelivered = true;
    return true;
}

void RunnerSession::CountRead() {
    if (counter.Read()) {
        CounterMoved();
        // A wait takes time too: a millisecond per sample it stands for (real time when recording).
        if (clock) {
            clock->Sleep(1);
        }
    }
}

void RunnerSession::CounterMoved() {
    if (!player) {
        return;
    }
    // A shot gets the frame kept by the latest Presented call. One that is due before any frame is
    // reported and dropped, since the list is emptied afterwards.
    player->AdvanceTo(counter.Current(), &dueShots);
    for (const std::string& name : dueShots) {
        std::string reason;
        if (frame.Empty()) {
            std::fprintf(stderr, "replay: shot %s: no frame has been presented yet\n", name.c_str());
        } else if (!WriteShotBmp(shotFolder.empty() ? name : shotFolder + "/" + name, frame.Pixels().data(),
                                 frame.Width(), frame.Height(), &reason)) {
            std::fprintf(stderr, "replay: shot %s: cannot write the file (%s)\n", name.c_str(),
                         reason.c_str());
        }
    }
    dueShots.clear();
    if (player->CloseDue()) {
        closeDue = true;
        quitDelivered = false; // asked again at every sample until the run ends
    }
}

void RunnerSession::Presented(const void* pixels, int width, int height, int pitch, uint64_t frameNumber) {
    if (timedemo) {
        timedemo->Presented();
    }
    if (!keepFrame) {
        return;
    }
    frame.Update(pixels, width, height, pitch);
    if (trace != nullptr) {
        std::string line = FormatTraceLine(counter.Current(), frameNumber, frame.Hash()) + "\n";
        if (std::fputs(line.c_str(), trace) < 0) {
            traceFailed = true;
        }
    }
}

std::string RunnerSession::Finish(double wallSeconds) {
    if (recorder) {
        recorder->Quit(counter.Current());
        if (recorder->Failed()) {
            std::fprintf(stderr, "platform: the recording could not be written completely\n");
            outputsFailed = true;
        }
    }
    // The flush runs first in this test, so buffered lines that cannot be written count as
    // failures along with those noted in Presented.
    if (trace != nullptr && (std::fflush(trace) != 0 || traceFailed)) {
        std::fprintf(stderr, "platform: the trace could not be written completely\n");
        outputsFailed = true;
    }
    if (!timedemo) {
        return {};
    }
    timedemo->Finish(cpuMs());
    return timedemo->Line(wallSeconds);
}

int ReturnButtonId(const PlatButton* buttons, int count) {
    if (buttons == nullptr || count <= 0) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        // Tests the lowest bit alone: with flags 2 and 3, the second button's id is returned.
        if (buttons[i].flags & 1) {
            return buttons[i].id;
        }
    }
    return buttons[0].id;
}
