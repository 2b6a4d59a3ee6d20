"""Code positions of the GB2312 hanzi rows (lead 0xB0-0xF7, trail 0xA1-0xFE)."""

LEAD_FIRST, LEAD_LAST = 0xB0, 0xF7
TRAIL_FIRST, TRAIL_LAST = 0xA1, 0xFE
COLUMNS = TRAIL_LAST - TRAIL_FIRST + 1          # 94
ROWS = LEAD_LAST - LEAD_FIRST + 1               # 72
TABLE_SIZE = ROWS * COLUMNS                     # 6768
LEVEL1_END = (0xD8 - LEAD_FIRST) * COLUMNS      # first index of the rows ordered by radical


def index_of(lead, trail):
    """Table index of a byte pair, or -1 outside the hanzi rows."""
    if LEAD_FIRST <= lead <= LEAD_LAST and TRAIL_FIRST <= trail <= TRAIL_LAST:
        return (lead - LEAD_FIRST) * COLUMNS + (trail - TRAIL_FIRST)
    return -1


def bytes_of(index):
    return bytes([LEAD_FIRST + index // COLUMNS, TRAIL_FIRST + index % COLUMNS])


def hanzi_positions():
    """The 6,768 positions in index order: the character, or '' where none is encoded."""
    out = []
    for index in range(TABLE_SIZE):
        try:
            out.append(bytes_of(index).decode("gb2312"))
        except UnicodeDecodeError:
            out.append("")
    return out


def hanzi_set():
    return {c for c in hanzi_positions() if c}
