#include "BenchPlugin.h"
