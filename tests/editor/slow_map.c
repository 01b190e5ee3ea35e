/* Preloaded into a program under test (LD_PRELOAD): a busy machine that
   is slow to put a window on the screen. While the file named by
   $SLOW_MAP_FLAG exists, the next window to be mapped waits
   $SLOW_MAP_MS milliseconds first (once all asked before it is done),
   and the file is removed, so that the test knows the wait took place. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static void slow_map_wait(Display* d)
{
    const char* flag = getenv("SLOW_MAP_FLAG");
    const char* ms = getenv("SLOW_MAP_MS");
    if (flag == NULL || access(flag, F_OK) != 0) return;
    /* What came before (a chooser closed) is done on the screen. */
    XSync(d, False);
    long n = ms != NULL ? atol(ms) : 500;
    struct timespec t = {n / 1000, (n % 1000) * 1000000L};
    nanosleep(&t, NULL);
    unlink(flag);
}

int XMapWindow(Display* d, Window w)
{
    int (*real)(Display*, Window) = (int (*)(Display*, Window))dlsym(RTLD_NEXT, "XMapWindow");
    slow_map_wait(d);
    return real(d, w);
}

int XMapRaised(Display* d, Window w)
{
    int (*real)(Display*, Window) = (int (*)(Display*, Window))dlsym(RTLD_NEXT, "XMapRaised");
    slow_map_wait(d);
    return real(d, w);
}
