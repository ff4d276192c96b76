#include "ui/common/AppContext.h"
