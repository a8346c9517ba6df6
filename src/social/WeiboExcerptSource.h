#pragma once

#include "excerpt/GrabSource.h"

// The Weibo reader as a source of the excerpt drawer: its first card is the
// timeline page, which asks for a login first when there is none.
GrabSource weiboExcerptSource();
