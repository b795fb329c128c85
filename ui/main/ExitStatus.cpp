/*
 * Turns the way a run ended into an exit status, with early ends and refused documents ranked
 * above images left waiting.
 */
#include "ui/main/ExitStatus.h"

int ExitStatusAfterJob(engine::JobOutcome outcome, bool aJobEndedEarly, bool documentsRefused) {
  return outcome == engine::JobOutcome::Completed && !aJobEndedEarly && !documentsRefused ? 0 : kJobEndedEarly;
}

int ExitStatusOnClose(bool jobUnfinished, bool aJobEndedEarly, bool imagesLeftWaiting, bool documentsRefused) {
  if (jobUnfinished || aJobEndedEarly || documentsRefused) return kJobEndedEarly;
  return imagesLeftWaiting ? kImagesLeftWaiting : 0;
}
