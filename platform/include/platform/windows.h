// The platform layer's whole surface, for code above platform/.
#pragma once

#include "platform/wintypes.h"
#include "platform/kernel.h"
#include "platform/user.h"
#if __has_include("platform/gdi.h")
#include "platform/gdi.h"
#endif
#if __has_include("platform/gdi_text.h")
#include "platform/gdi_text.h"
#endif
#if __has_include("platform/controls.h")
#include "platform/controls.h"
#endif
#if __has_include("platform/msgbox.h")
#include "platform/msgbox.h"
#endif
#if __has_include("platform/framework.h")
#include "platform/framework.h"
#endif
