#pragma once
// The command line reaching into the window: the floors check must refuse it.
#include "gui/app/Window.h"
