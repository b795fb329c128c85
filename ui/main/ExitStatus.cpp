#include "ui/main/ExitStatus.h"

int ExitStatusAfterJob(engine::JobOutcome outcome, bool documentsRefused) {
  return outcome == engine::JobOutcome::Completed && !documentsRefused ? 0 : kJobEndedEarly;
}

int ExitStatusOnClose(bool jobUnfinished, bool imagesLeftWaiting, bool documentsRefused) {
  if (jobUnfinished || documentsRefused) return kJobEndedEarly;
  return imagesLeftWaiting ? kImagesLeftWaiting : 0;
}
