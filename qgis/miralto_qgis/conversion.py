"""What the plugin asks of the module miralto, shared by the expression functions, the algorithms,
the map tool and the locator filter: the user's corrections, positions in WGS 84 and the cells
that the code's digits name. Every code and position comes from the module."""

import time

import miralto
from qgis.core import (QgsCoordinateReferenceSystem, QgsCoordinateTransform, QgsGeometry,
                       QgsPointXY, QgsProject, QgsRectangle, QgsWkbTypes)

WGS84 = QgsCoordinateReferenceSystem("EPSG:4326")
# A code names its position to a tenth of arc-second, rounded: its cell reaches half a tenth
# either side of the position it decodes to.
TENTHS_PER_DEGREE = 36000
HALF_TENTH = 0.5 / TENTHS_PER_DEGREE
GROUP_DIGITS = 4
# The lowest and the highest digit of the code's alphabet.
LOWEST_DIGIT, HIGHEST_DIGIT = "0", "z"

_cached = None  # (time read, corrections)


def user_corrections(fresh=False):
    """The corrections of the user's correction file, as the window reads it. Expressions, called
    per feature, read the file again at most once a second."""
    global _cached
    now = time.monotonic()
    if fresh or _cached is None or now - _cached[0] > 1.0:
        _cached = (now, miralto.load_corrections())
    return _cached[1]


def to_wgs84(crs):
    """A transform from `crs` to WGS 84, or None when `crs` is WGS 84 already."""
    if not crs.isValid() or crs == WGS84:
        return None
    return QgsCoordinateTransform(crs, WGS84, QgsProject.instance())


def from_wgs84(crs):
    return QgsCoordinateTransform(WGS84, crs, QgsProject.instance())


def lon_lat(geometry, transform):
    """The longitude and latitude of a point geometry (of another geometry, its centroid), or None
    for an empty geometry."""
    if geometry is None or geometry.isNull() or geometry.isEmpty():
        return None
    if QgsWkbTypes.flatType(geometry.wkbType()) == QgsWkbTypes.Point:
        point = QgsPointXY(geometry.constGet().x(), geometry.constGet().y())
    else:
        centroid = geometry.centroid()
        if centroid.isNull() or centroid.isEmpty():
            return None
        point = centroid.asPoint()
    if transform is not None:
        point = transform.transform(point)
    return point.x(), point.y()


def prefix(code, level):
    """The pattern of the cell of `level` digits per group that holds `code`: the code with its
    lower digits as "_", as SQL's LIKE reads it ("8__k7__pg" for level 2 of "8i4k7zwpg")."""
    free = GROUP_DIGITS - level
    lon, lat = code[1:1 + GROUP_DIGITS], code[1 + GROUP_DIGITS:]
    return code[0] + "_" * free + lon[free:] + "_" * free + lat[free:]


def cell(pattern, corrections=(0, 0)):
    """The rectangle (WGS 84) of the positions whose codes match `pattern`, from the positions the
    module decodes its lowest and highest code to."""
    west, south = miralto.decode(pattern.replace("_", LOWEST_DIGIT), corrections, dd=True)
    east, north = miralto.decode(pattern.replace("_", HIGHEST_DIGIT), corrections, dd=True)
    # The edges on the half tenths, from the whole tenths decoded, so that neighbours share theirs.
    low = lambda value: (round(value * TENTHS_PER_DEGREE) - 0.5) / TENTHS_PER_DEGREE  # noqa: E731
    high = lambda value: (round(value * TENTHS_PER_DEGREE) + 0.5) / TENTHS_PER_DEGREE  # noqa: E731
    return QgsRectangle(low(west), low(south), high(east), high(north))


ZONES = "5678"


def reach(corrections=(0, 0)):
    """The rectangle of every position a code can name: the zones together."""
    rect = QgsRectangle(cell(ZONES[0] + "_" * 2 * GROUP_DIGITS, corrections))
    for zone in ZONES[1:]:
        rect.combineExtentWith(cell(zone + "_" * 2 * GROUP_DIGITS, corrections))
    return rect


def cell_geometry(rect):
    return QgsGeometry.fromRect(rect)
