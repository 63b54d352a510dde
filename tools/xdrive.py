#!/usr/bin/env python3
# Drives the game in a real window under Xvfb: a scripted pointer (XTest) and PNG captures of the
# screen, through ctypes on libX11 and libXtst (no headers or extra packages).
# Usage: DISPLAY=:N tools/xdrive.py wait 9 shot a.png click 405 820 wait 1 shot b.png
import ctypes, ctypes.util, sys, time, zlib, struct, os
x11 = ctypes.CDLL("libX11.so.6"); xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
d = x11.XOpenDisplay(os.environ["DISPLAY"].encode())
assert d, "no display"
root = x11.XDefaultRootWindow(d)

def png(path, w, h, rows):
    def chunk(t, b): return struct.pack(">I", len(b)) + t + b + struct.pack(">I", zlib.crc32(t + b) & 0xffffffff)
    raw = b"".join(b"\x00" + r for r in rows)
    open(path, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                           chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))

def shot(path, w=540, h=960):
    img = x11.XGetImage(d, root, 0, 0, w, h, 0xFFFFFFFF, 2).contents
    buf = ctypes.string_at(img.data, img.bytes_per_line * h)
    rows = []
    for y in range(h):
        line = buf[y * img.bytes_per_line: y * img.bytes_per_line + w * 4]
        out = bytearray(w * 3)
        out[0::3] = line[2::4]; out[1::3] = line[1::4]; out[2::3] = line[0::4]
        rows.append(bytes(out))
    png(path, w, h, rows)
    print("shot", path, flush=True)

def click(x, y):
    xtst.XTestFakeMotionEvent(d, -1, x, y, 0); x11.XFlush(d); time.sleep(0.15)
    xtst.XTestFakeButtonEvent(d, 1, 1, 0); x11.XFlush(d); time.sleep(0.15)
    xtst.XTestFakeButtonEvent(d, 1, 0, 0); x11.XFlush(d)
    print("click", x, y, flush=True)

def press(x, y, seconds):
    xtst.XTestFakeMotionEvent(d, -1, x, y, 0); x11.XFlush(d); time.sleep(0.15)
    xtst.XTestFakeButtonEvent(d, 1, 1, 0); x11.XFlush(d); time.sleep(seconds)
    xtst.XTestFakeButtonEvent(d, 1, 0, 0); x11.XFlush(d)
    print("press", x, y, seconds, flush=True)

def key(name):
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    code = x11.XKeysymToKeycode(d, x11.XStringToKeysym(name.encode()))
    xtst.XTestFakeKeyEvent(d, code, 1, 0); x11.XFlush(d); time.sleep(0.1)
    xtst.XTestFakeKeyEvent(d, code, 0, 0); x11.XFlush(d)
    print("key", name, flush=True)

def drag(x1, y1, x2, y2, seconds, lift=True):
    # The button goes down at the first point, the pointer moves in small steps to the second.
    steps = max(int(seconds * 60), 1)
    xtst.XTestFakeMotionEvent(d, -1, x1, y1, 0); x11.XFlush(d); time.sleep(0.1)
    xtst.XTestFakeButtonEvent(d, 1, 1, 0); x11.XFlush(d); time.sleep(0.1)
    for k in range(1, steps + 1):
        xtst.XTestFakeMotionEvent(d, -1, x1 + (x2 - x1) * k // steps, y1 + (y2 - y1) * k // steps, 0)
        x11.XFlush(d); time.sleep(seconds / steps)
    if lift:
        time.sleep(0.1); xtst.XTestFakeButtonEvent(d, 1, 0, 0); x11.XFlush(d)
    print("drag", x1, y1, x2, y2, flush=True)

# Commands from argv: "wait S", "click X Y", "shot FILE", "drag X1 Y1 X2 Y2 S" (press, move over
# S seconds, lift), "hold X1 Y1 X2 Y2 S" (the same without the lift), "up",
# "press X Y S" (button down at one point for S seconds), "key NAME" (an X keysym: F1)
args = sys.argv[1:]
i = 0
while i < len(args):
    c = args[i]
    if c == "wait": time.sleep(float(args[i + 1])); i += 2
    elif c == "click": click(int(args[i + 1]), int(args[i + 2])); i += 3
    elif c == "press": press(int(args[i + 1]), int(args[i + 2]), float(args[i + 3])); i += 4
    elif c == "key": key(args[i + 1]); i += 2
    elif c == "shot": shot(args[i + 1]); i += 2
    elif c in ("drag", "hold"):
        drag(*(int(v) for v in args[i + 1:i + 5]), float(args[i + 5]), c == "drag"); i += 6
    elif c == "up": xtst.XTestFakeButtonEvent(d, 1, 0, 0); x11.XFlush(d); i += 1
    else: raise SystemExit("unknown " + c)
