"""The expression functions of the "Miralto" group. NULL in, NULL out; a failure is the
expression's error, with the module's message in the user's language."""

import miralto
from qgis.core import NULL, QgsCoordinateReferenceSystem, QgsExpression, QgsGeometry
from qgis.utils import qgsfunction

from . import conversion
from .texts import failure, tr

GROUP = "Miralto"


def _missing(*values):
    return any(v is None or v == NULL for v in values)


def _text(value):
    return value if isinstance(value, str) else str(value)


def _number(value):
    # Numbers go in as numbers; a text as the text a window field would hold.
    return value if isinstance(value, (int, float, str)) else str(value)


def _guarded(function):
    """Runs `function` on the values, NULL for NULL, a miralto.Error as the expression's error."""
    def run(parent, *values):
        if _missing(*values):
            return NULL
        try:
            return function(*values)
        except miralto.Error as error:
            parent.setEvalErrorString(failure(error))
            return NULL
    return run


@_guarded
def _encode(lon, lat):
    return miralto.encode(_number(lon), _number(lat), conversion.user_corrections())


@_guarded
def _decode(code, part):
    return miralto.decode(_text(code), conversion.user_corrections(), dd=True)[part]


@_guarded
def _compare(code, reference, part):
    return miralto.compare(_text(code), _text(reference))[part]


def _geometry_position(parent, geometry, crs):
    if _missing(geometry, crs):
        return None
    if not isinstance(geometry, QgsGeometry):
        parent.setEvalErrorString(tr("vemo_encode_geometry needs a geometry"))
        return None
    system = crs if isinstance(crs, QgsCoordinateReferenceSystem) else \
        QgsCoordinateReferenceSystem(str(crs))
    if not system.isValid():
        parent.setEvalErrorString(tr("Unknown coordinate reference system: {0}").format(crs))
        return None
    try:
        return conversion.lon_lat(geometry, conversion.to_wgs84(system))
    except Exception as error:  # QgsCsException: a position the transform cannot reach
        parent.setEvalErrorString(str(error))
        return None


KW = dict(args="auto", group=GROUP, usesgeometry=False, handlesnull=True, register=False,
          referenced_columns=[])


@qgsfunction(**KW)
def vemo_encode(lon, lat, feature, parent):
    """The position code of a longitude and a latitude in decimal degrees (WGS 84), with the
    corrections of the user's correction file.
    <p><code>vemo_encode(113.288959, 23.236255)</code> → '8i4k7zwpg'</p>"""
    return _encode(parent, lon, lat)


@qgsfunction(**KW)
def vemo_decode_lon(code, feature, parent):
    """The longitude in decimal degrees that a position code names, with the corrections of the
    user's correction file.
    <p><code>vemo_decode_lon('8i4k7zwpg')</code> → 113.288944444444</p>"""
    return _decode(parent, code, 0)


@qgsfunction(**KW)
def vemo_decode_lat(code, feature, parent):
    """The latitude in decimal degrees that a position code names, with the corrections of the
    user's correction file.
    <p><code>vemo_decode_lat('8i4k7zwpg')</code> → 23.23625</p>"""
    return _decode(parent, code, 1)


@qgsfunction(**KW)
def vemo_compare_lon(code, reference, feature, parent):
    """The longitude of a code minus the reference's, in tenths of arc-second.
    <p><code>vemo_compare_lon('8i4k7zwpg', '87ak7vtpg')</code> → -193</p>"""
    return _compare(parent, code, reference, 0)


@qgsfunction(**KW)
def vemo_compare_lat(code, reference, feature, parent):
    """The latitude of a code minus the reference's, in tenths of arc-second.
    <p><code>vemo_compare_lat('8i4k7zwpg', '87ak7vtpg')</code> → 106</p>"""
    return _compare(parent, code, reference, 1)


@qgsfunction(**KW)
def vemo_encode_geometry(geometry, crs, feature, parent):
    """The position code of a geometry in the given coordinate reference system, transformed to
    WGS 84; a geometry that is not a point by its centroid.
    <p><code>vemo_encode_geometry($geometry, @layer_crs)</code></p>"""
    position = _geometry_position(parent, geometry, crs)
    if position is None:
        return NULL
    return _encode(parent, *position)


FUNCTIONS = [vemo_encode, vemo_decode_lon, vemo_decode_lat, vemo_compare_lon, vemo_compare_lat,
             vemo_encode_geometry]


def register():
    for function in FUNCTIONS:
        if QgsExpression.isFunctionName(function.name()):
            QgsExpression.unregisterFunction(function.name())
        QgsExpression.registerFunction(function)


def unregister():
    for function in FUNCTIONS:
        QgsExpression.unregisterFunction(function.name())
