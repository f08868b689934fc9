// Replaying a stream file (recording.h) on the terminal: what the raw limit and the terminfo floor
// do once they are set up, with nothing of their own in between.
#pragma once

namespace tintora::bench {

// Reads the stream file whole, puts the terminal into raw modes, writes the first part, then one
// more part for each read of input, until the input ends; gives the modes back. Returns the exit
// status: 0, or 2 where the file is not a stream file.
int ReplayStream(const char* path);

}  // namespace tintora::bench
