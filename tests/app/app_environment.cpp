#include "platform/kit/testing/application.h"

TAVRELO_KIT_TEST_APPLICATION();
