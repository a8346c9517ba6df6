#pragma once

#include "OAuthLoginController.h"
#include "SocialSettings.h"
#include "excerpt/GrabSource.h"

// The Twitter reader as a source of the excerpt drawer: signed in, the timeline page, else the
// sign-in page, both for an engine of these settings (the defaults' unless given). The program
// registers it with addExcerptSource.
GrabSource twitterSource(std::function<SocialSettings()> settings = &SocialSettings::fromDefaults,
                         OAuthLoginController::LogIn logIn = {});
