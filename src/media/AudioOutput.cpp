/*
 * Defines the output interface's virtual destructor out of line.
 */
#include "media/AudioOutput.h"

AudioOutput::~AudioOutput() = default;
