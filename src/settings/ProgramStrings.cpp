#include "ProgramStrings.h"
