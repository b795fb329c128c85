#pragma once
// A seam of the program for end-to-end tests, which run it as it ships: with PELBRIX_TEST_HOLD_JOB
// naming a FIFO, the program's first job, once it has done its first image, waits until something
// is written into that FIFO (or a writer has opened and closed it), its window answering later
// starts meanwhile; a test thus acts while a job runs however fast or slow the machine is. Without
// the variable, or when it names no FIFO, nothing changes.
namespace jobholdfortest {

// Puts the hold on the jobs when the environment asks for it.
void HoldWhereAsked();

}  // namespace jobholdfortest
