/*
 * Acts as the user of a client's window through Xlib: it finds the window by process id, posts
 * synthetic key and button events to it, warps the pointer and copies its pixels into a
 * Screenshot. attach has to succeed first, because window_ stays 0 until then and sending,
 * pointing and taking pictures give up on that. Key names and characters go through strokeOf to a
 * keycode and a Shift state, which send joins with held_, the modifiers tracked by keyDown and
 * keyUp. waitFor repeats screenshot until the test's condition holds.
 */
#include "support/ClientDriver.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/keysym.h>

#include <thread>

#include "support/X11Windows.h"

namespace TestSupport {

namespace {

// Between two and three ticks of the client's 60 per second.
constexpr auto TypingPause = std::chrono::milliseconds(40);
constexpr auto PicturePause = std::chrono::milliseconds(30);

// Scales one colour field of a pixel to 0..255, however many bits the mask gives it. With mask
// 0xF800 the shift is 11 and max is 31, so a field of 31 becomes 255 and one of 16 becomes 16 *
// 255 / 31 = 131.
uint8_t channel(unsigned long pixel, unsigned long mask) {
    // The loop below searches for the lowest set bit, which an empty mask does not have.
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    const unsigned long max = mask >> shift;
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

// Other keys give 0, so keyDown and keyUp can apply the result without asking: held_ then stays as
// it was.
unsigned modifierMask(unsigned long keysym) {
    switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R: return ShiftMask;
    case XK_Control_L:
    case XK_Control_R: return ControlMask;
    default: return 0;
    }
}

}  // namespace

ClientDriver::ClientDriver(int pid) : pid_(pid), display_(openDisplay()) {}

ClientDriver::~ClientDriver() {
    if (display_) {
        // Closing the connection also ends the redirection.
        XCloseDisplay(display_);
    }
}

bool ClientDriver::attach(std::chrono::milliseconds timeout) {
    if (!display_) {
        return false;
    }
    window_ = waitForWindow(pid_, timeout);
    if (!window_) {
        return false;
    }
    int eventBase = 0;
    int errorBase = 0;
    // Without the extension the window is not redirected, but attach still succeeds.
    if (XCompositeQueryExtension(display_, &eventBase, &errorBase)) {
        XCompositeRedirectWindow(display_, window_, CompositeRedirectAutomatic);
        // Waits until the X server has handled the redirection, so that it is in force before the
        // first picture.
        XSync(display_, False);
    }
    return true;
}

ClientDriver::Stroke ClientDriver::strokeOf(unsigned long keysym) const {
    Stroke stroke;
    // XStringToKeysym gives NoSymbol for a name it does not know; the keycode 0 returned here then
    // makes send fail.
    if (!display_ || keysym == NoSymbol) {
        return stroke;
    }
    const KeyCode keycode = XKeysymToKeycode(display_, keysym);
    if (keycode == 0) {
        return stroke;
    }
    stroke.keycode = keycode;
    // Upper case and most punctuation sit on the shifted level.
    if (XkbKeycodeToKeysym(display_, keycode, 0, 0) != keysym &&
        XkbKeycodeToKeysym(display_, keycode, 0, 1) == keysym) {
        // On a key with 'a' and 'A', asking for 'A' fails on level 0 and matches on level 1, so
        // Shift is added; asking for 'a' matches at once and the state stays 0.
        stroke.state = ShiftMask;
    }
    return stroke;
}

bool ClientDriver::send(const Stroke& stroke, bool press) {
    if (!window_ || stroke.keycode == 0) {
        return false;
    }
    XKeyEvent event{};
    event.type = press ? KeyPress : KeyRelease;
    event.display = display_;
    event.window = window_;
    event.root = DefaultRootWindow(display_);
    event.subwindow = None;
    event.time = CurrentTime;
    event.x = event.y = event.x_root = event.y_root = 1;
    event.same_screen = True;
    // Modifiers travel inside the event, with no key event of their own for a shifted character.
    // The stroke's Shift and the held keys are joined, so "v" while Control_L is held arrives as
    // Ctrl+V.
    event.state = stroke.state | held_;
    event.keycode = stroke.keycode;
    XEvent wrapped;
    wrapped.xkey = event;
    const Status sent = XSendEvent(display_, window_, True, press ? KeyPressMask : KeyReleaseMask, &wrapped);
    // Without this the event could stay in Xlib's output buffer while the test sleeps.
    XSync(display_, False);
    return sent != 0;
}

bool ClientDriver::leftButton(bool down) {
    if (!window_) {
        return false;
    }
    XButtonEvent event{};
    event.type = down ? ButtonPress : ButtonRelease;
    event.display = display_;
    event.window = window_;
    event.root = DefaultRootWindow(display_);
    event.time = CurrentTime;
    event.same_screen = True;
    event.button = Button1;
    // X reports the buttons as they were just before the event, so Button1Mask belongs to the
    // release and not to the press.
    event.state = held_ | (down ? 0 : Button1Mask);
    XEvent wrapped;
    wrapped.xbutton = event;
    const Status sent =
        XSendEvent(display_, window_, True, down ? ButtonPressMask : ButtonReleaseMask, &wrapped);
    XSync(display_, False);
    return sent != 0;
}

bool ClientDriver::pointerTo(int x, int y) {
    if (!window_) {
        return false;
    }
    XWarpPointer(display_, None, window_, 0, 0, 0, 0, x, y);
    XSync(display_, False);
    return true;
}

bool ClientDriver::key(const std::string& keysym) {
    const Stroke stroke = strokeOf(XStringToKeysym(keysym.c_str()));
    return send(stroke, true) && send(stroke, false);
}

bool ClientDriver::keyDown(const std::string& keysym) {
    const unsigned long symbol = XStringToKeysym(keysym.c_str());
    const bool sent = send(strokeOf(symbol), true);
    // Added after the press is sent, since an X event carries the modifiers from before it.
    held_ |= modifierMask(symbol);
    return sent;
}

bool ClientDriver::keyUp(const std::string& keysym) {
    const unsigned long symbol = XStringToKeysym(keysym.c_str());
    held_ &= ~modifierMask(symbol);
    return send(strokeOf(symbol), false);
}

bool ClientDriver::type(const std::string& text) {
    for (char c : text) {
        // Latin-1 keysyms are the characters' own codes.
        const Stroke stroke = strokeOf(static_cast<unsigned char>(c));
        // Stops at the first character the keyboard lacks; those before it have already been
        // typed.
        if (!send(stroke, true) || !send(stroke, false)) {
            return false;
        }
        std::this_thread::sleep_for(TypingPause);
    }
    return true;
}

Screenshot ClientDriver::screenshot() {
    Screenshot shot;
    XWindowAttributes attributes;
    // The width of 0 left here marks an empty picture, which waitFor does not pass to done.
    if (!window_ || !XGetWindowAttributes(display_, window_, &attributes)) {
        return shot;
    }
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        return shot;
    }
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.rgba.resize(static_cast<size_t>(shot.width) * shot.height * 4);
    for (int row = 0; row < shot.height; ++row) {
        // X counts rows from the top, the GL read-back from the bottom.
        uint8_t* out = &shot.rgba[static_cast<size_t>(shot.height - 1 - row) * shot.width * 4];
        for (int x = 0; x < shot.width; ++x, out += 4) {
            const unsigned long pixel = XGetPixel(image, x, row);
            out[0] = channel(pixel, image->red_mask);
            out[1] = channel(pixel, image->green_mask);
            out[2] = channel(pixel, image->blue_mask);
            out[3] = 255;
        }
    }
    XDestroyImage(image);
    return shot;
}

// Looks at the clock only after judging a picture, so even a timeout of 0 gives done one chance.
bool ClientDriver::waitFor(const std::function<bool(const Screenshot&)>& done, std::chrono::milliseconds timeout,
                           Screenshot* last) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Screenshot shot = screenshot();
        const bool met = shot.width > 0 && done(shot);
        // Filled on a time-out too, so the test can save what was last seen. The move empties
        // shot, which is why met is worked out before it.
        if (last) {
            *last = std::move(shot);
        }
        if (met) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(PicturePause);
    }
}

}  // namespace TestSupport
