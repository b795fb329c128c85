#pragma once
// The program's exit status, for unattended runs ("quit after job") and every other end: 0 when
// every job did every image, kJobEndedEarly when one ended before (an image it could not read or
// write, a target folder gone as it came to write into it, a stop, a cancelled question, an error,
// a quit while it ran, its watermark picture not to be had as it began),
// whatever jobs came after it and however the program ends, or when documents named or handed to
// the program could not be opened, so that no job had their images. Items that gave no image (a folder holding none) leave it 0. A start
// whose check of the image codecs fails ends with kCannotStart; one ended by a signal with 128 +
// its number (EndSignals::ExitStatus), as a shell reports a program the signal killed. A later
// start whose documents the window already open took but for some it could not open ends with
// kNotAllTaken. A quit while images wait for a job (the start timer's, or items other starts handed
// over) ends with kImagesLeftWaiting.
#include "engine/JobHost.h"

inline constexpr int kJobEndedEarly = 1;
inline constexpr int kCannotStart = 1;
inline constexpr int kNotAllTaken = 1;
inline constexpr int kImagesLeftWaiting = 1;

// `aJobEndedEarly`: this job or one before it in this run.
int ExitStatusAfterJob(engine::JobOutcome outcome, bool aJobEndedEarly, bool documentsRefused);
// The status the main window's close step asks for. Every road out closes the main window (Quit,
// Ctrl-Q, the window's close, Close, a signal, the end of a job), and the program ends with the
// highest status asked on the way: kJobEndedEarly when the close cuts a job short
// (`jobUnfinished`: one runs, or a quit after a job waits for the one more job for the documents
// still coming in) or a job of this run ended early (`aJobEndedEarly`), kImagesLeftWaiting when images wait for a job that will not come
// (`imagesLeftWaiting`: those opened at launch, before the start timer's job, or items other starts
// handed over that no job has done), kJobEndedEarly too when an item named or handed over could
// not be taken (`documentsRefused`), else 0, so that the other roads' statuses stand.
int ExitStatusOnClose(bool jobUnfinished, bool aJobEndedEarly, bool imagesLeftWaiting, bool documentsRefused);
