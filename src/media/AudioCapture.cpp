#include "media/AudioCapture.h"

AudioCapture::~AudioCapture() = default;
