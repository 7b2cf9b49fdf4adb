#pragma once
// Points one floor up: the floors check must refuse it.
#include "gui/views/Chart.h"
