#include "controls/colmemo/color_rules.h"
