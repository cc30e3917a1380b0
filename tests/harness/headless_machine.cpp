#include "harness/headless_machine.h"
