#pragma once
// Points down a floor: allowed.
#include "gui/app/Window.h"
