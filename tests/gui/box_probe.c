/* Sends keys and clicks to a message box the moment it is mapped, and says
   how long after the map they were sent, by the X server's clock:

     box_probe ACTION...   (prints "ready", then "sent N" once done)

   ACTION is "key KEYSYM" (pressed and released), "click" (button 1 where
   the pointer is, as the second click of a double click lands), "click X
   Y" (button 1 at X,Y of the box) or "wait MS" (a pause first). The box is the next window
   mapped at the top level with class FLTK and no title. Keys go to it with
   the pointer over it and the focus on it.

   N bounds, from above, the time from the map to the last event sent: the
   probe asks the server its time over and over while it waits (an empty
   append to a property of its own, answered with a PropertyNotify), and
   the last answer read before the MapNotify came before the map; one more
   question after the events is answered after them. A test reads it to
   know whether its events truly came within a box's first half second,
   however late it or the program under test was scheduled. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static Display* dpy;
static Window clock_window;
static Atom clock_property;

static void die(const char* what)
{
    fprintf(stderr, "box_probe: %s\n", what);
    exit(2);
}

static void ask_time(void)
{
    XChangeProperty(dpy, clock_window, clock_property, XA_STRING, 8, PropModeAppend, NULL, 0);
    XFlush(dpy);
}

/* A box: class FLTK, no title (the chooser and the main windows have one,
   a menu has no class). */
static int is_box(Window w)
{
    XClassHint hint = {NULL, NULL};
    char* name = NULL;
    int box = 0;
    if (XGetClassHint(dpy, w, &hint)) {
        box = hint.res_class != NULL && strcmp(hint.res_class, "FLTK") == 0;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    if (box && XFetchName(dpy, w, &name) && name != NULL) {
        box = name[0] == '\0';
        XFree(name);
    }
    return box;
}

/* Waits for the box's map; *before gets a server time that came before it. */
static Window wait_for_box(Time* before)
{
    int known = 0;
    ask_time();
    for (;;) {
        XEvent e;
        if (XPending(dpy) == 0) {
            /* Between answers, a short nap: the program under test wants
               the cores more than this loop does. */
            struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
            poll(&p, 1, 2);
            if (XPending(dpy) == 0) continue;
        }
        XNextEvent(dpy, &e);
        if (e.type == PropertyNotify && e.xproperty.window == clock_window) {
            *before = e.xproperty.time;
            if (!known) {
                known = 1;
                printf("ready\n");
                fflush(stdout);
            }
            ask_time();
        } else if (e.type == MapNotify && known && e.xmap.event == DefaultRootWindow(dpy) &&
                   is_box(e.xmap.window)) {
            return e.xmap.window;
        }
    }
}

static Time server_time(void)
{
    XEvent e;
    ask_time();
    do XNextEvent(dpy, &e);
    while (!(e.type == PropertyNotify && e.xproperty.window == clock_window));
    return e.xproperty.time;
}

int main(int argc, char** argv)
{
    int ev, er, major, minor;
    Time before = 0, after;
    Window box, child;
    int bx, by, i;
    if (argc < 2) die("usage: box_probe ACTION... (key KEYSYM, click, click X Y)");
    dpy = XOpenDisplay(NULL);
    if (dpy == NULL) die("cannot open the display");
    if (!XTestQueryExtension(dpy, &ev, &er, &major, &minor)) die("the server has no XTest");
    clock_window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    clock_property = XInternAtom(dpy, "BOX_PROBE_CLOCK", False);
    XSelectInput(dpy, clock_window, PropertyChangeMask);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);

    box = wait_for_box(&before);
    XTranslateCoordinates(dpy, box, DefaultRootWindow(dpy), 0, 0, &bx, &by, &child);
    for (i = 1; i < argc; i++) {
        if (strcmp(argv[i], "key") == 0 && i + 1 < argc) {
            KeySym sym = XStringToKeysym(argv[++i]);
            KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
            if (code == 0) die("unknown key");
            XTestFakeMotionEvent(dpy, -1, bx + 5, by + 5, CurrentTime);
            XSetInputFocus(dpy, box, RevertToPointerRoot, CurrentTime);
            XTestFakeKeyEvent(dpy, code, True, CurrentTime);
            XTestFakeKeyEvent(dpy, code, False, CurrentTime);
        } else if (strcmp(argv[i], "click") == 0) {
            if (i + 2 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9') {
                XTestFakeMotionEvent(dpy, -1, bx + atoi(argv[i + 1]), by + atoi(argv[i + 2]),
                                     CurrentTime);
                i += 2;
            }
            XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
            XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
        } else if (strcmp(argv[i], "wait") == 0 && i + 1 < argc) {
            long ms = atol(argv[++i]);
            struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
            XFlush(dpy);
            nanosleep(&t, NULL);
        } else {
            die("unknown action");
        }
    }
    /* The server handles requests in order: its answer comes after the
       events above were sent. */
    after = server_time();
    printf("sent %lu\n", (unsigned long)(after - before));
    XCloseDisplay(dpy);
    return 0;
}
