#pragma once
// The resize job: orders the job list, asks for the target folder when it has to, then takes the
// images one by one (read, limit filter, name, size, picture, turn, watermarks, overwrite
// question, JPEG) and reports each in the host's window and results list; at its end it stores
// the next rename number and makes the window ready for the next batch.
#include "engine/JobHost.h"

#include <functional>

namespace engine {

// Runs one whole job. Returns when the job is over; every way out but the two that leave before
// the first image (folder question cancelled, watermark picture missing) goes through the
// end-of-job step, an error inside the job included (after a message).
void RunResizeJob(JobHost& host);

// Where tests act, on the job's fiber: an image is done and the next not yet begun. One that waits
// there (Thread::Await) holds the job while the window's event loop runs. Nothing by default.
inline std::function<void()> AtImageDone;

}  // namespace engine
