#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// Shared by every fuzz program: LLVMFuzzerInitialize (in FuzzSupport.cpp)
// makes an offscreen QGuiApplication, since some readers build fonts and
// pictures, and silences Qt's log, which every rejected input writes to.
// QUILL_FUZZ_LOG=1 in the environment keeps the log.

// The input written to one file of a folder made once per run, for readers
// that take a path; the same file is overwritten by every input.
QString fuzzInputFile(const uint8_t *data, size_t size);
