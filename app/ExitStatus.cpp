/*
 * Gives 0 for a completed job, kJobEndedEarly for any other outcome.
 */
#include "app/ExitStatus.h"

int ExitStatusAfterJob(engine::JobOutcome outcome) {
  return outcome == engine::JobOutcome::Completed ? 0 : kJobEndedEarly;
}
