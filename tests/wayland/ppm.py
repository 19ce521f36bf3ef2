"""Reads a binary PPM screenshot (what grim -t ppm writes) for the Wayland tests."""


def read(path):
    """Returns (width, height, pixels): pixels are the RGB bytes, row by row."""
    data = open(path, "rb").read()
    toks, i = [], 0
    while len(toks) < 4:
        while data[i:i + 1].isspace():
            i += 1
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        toks.append(data[i:j])
        i = j
    return int(toks[1]), int(toks[2]), data[i + 1:]
