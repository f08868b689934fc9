// The raw limit: the least any program can cost for the same screens. It writes a prerecorded
// first frame, then one prerecorded update for each input it reads; no library, no drawing
// (its one piece of the program is the loop that writes a whole buffer).
#include "stream_replay.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  return tintora::bench::ReplayStream(argv[1]);
}
