#pragma once
// The control layer in one include: windows, controls, the main menu, key
// filters, the message sink and the handler dispatcher.
#include "platform/ui/calculated.h"
#include "platform/ui/controls.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/form.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/menu.h"
#include "platform/ui/messages.h"
#include "platform/ui/unsaved.h"
