// The present hook's one slot.
#include "engine/KPresentHook.h"

namespace
{
KPresentHook g_hook = nullptr;
void* g_context = nullptr;
} // namespace

void SetPresentHook(KPresentHook hook, void* context)
{
    g_hook = hook;
    g_context = context;
}

void RunPresentHook()
{
    if (g_hook)
        g_hook(g_context);
}
