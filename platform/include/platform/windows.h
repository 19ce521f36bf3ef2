// The platform layer's whole surface, for code above platform/.
#pragma once

#include "platform/wintypes.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/controls.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/framework.h"
