"""The screen that Xvfb keeps in its XWD frame file (Xvfb -fbdir), read back as RGB rows."""
import struct


def xwd_rows(path, left, top, width, height):
    """Rows top .. top+height-1 of the screen, columns left .. left+width-1, each as its red,
    green and blue bytes."""
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, byte_order, bits_per_pixel, bytes_per_line = fields[0], fields[7], fields[11], fields[12]
    masks, colours = fields[14:17], fields[19]
    assert bits_per_pixel == 32 and byte_order == 0, "a 32-bit LSB-first XWD screen expected"
    channel_at = [((mask & -mask).bit_length() - 1) // 8 for mask in masks]
    start = header_size + 12 * colours + 4 * left
    rows = []
    for y in range(top, top + height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + 4 * width]
        rgb = bytearray(3 * width)
        for channel, at in enumerate(channel_at):
            rgb[channel::3] = line[at::4]
        rows.append(bytes(rgb))
    return rows
