"""The expression functions of the "Miralto" group on a memory layer, against miralto-cli."""

import random

import pytest
from conftest import CORRECTIONS, cli, cli_error
from qgis.core import (NULL, QgsCoordinateReferenceSystem, QgsCoordinateTransform, QgsExpression,
                       QgsExpressionContext, QgsExpressionContextUtils, QgsFeature, QgsField,
                       QgsGeometry, QgsPointXY, QgsProject, QgsSettings, QgsVectorLayer)
from qgis.PyQt.QtCore import QVariant

from miralto_qgis import expressions

expressions.register()

RANDOM = random.Random(34)


def positions(count):
    """Longitudes and latitudes around the code's reach and beyond it, some NULL."""
    rows = []
    for i in range(count):
        lon, lat = RANDOM.uniform(60, 150), RANDOM.uniform(-2, 85)
        rows.append((NULL if i % 97 == 5 else lon, NULL if i % 89 == 7 else lat))
    return rows


def memory_layer(fields, rows, geometry="None"):
    layer = QgsVectorLayer(f"{geometry}?crs=EPSG:4326", "rows", "memory")
    layer.dataProvider().addAttributes([QgsField(name, kind) for name, kind in fields])
    layer.updateFields()
    features = []
    for row in rows:
        feature = QgsFeature(layer.fields())
        feature.setAttributes(list(row))
        features.append(feature)
    assert layer.dataProvider().addFeatures(features)[0]
    return layer


def evaluate(layer, text):
    """Each feature's value of the expression and its error, if any."""
    expression = QgsExpression(text)
    assert not expression.hasParserError(), expression.parserErrorString()
    context = QgsExpressionContext(QgsExpressionContextUtils.globalProjectLayerScopes(layer))
    expression.prepare(context)
    out = []
    for feature in layer.getFeatures():
        context.setFeature(feature)
        value = expression.evaluate(context)
        out.append((value, expression.evalErrorString() if expression.hasEvalError() else None))
    return out


def test_every_function_is_in_the_miralto_group():
    for name in ("vemo_encode", "vemo_decode_lon", "vemo_decode_lat", "vemo_compare_lon",
                 "vemo_compare_lat", "vemo_encode_geometry"):
        index = QgsExpression.functionIndex(name)
        assert index >= 0, name
        assert QgsExpression.Functions()[index].group() == "Miralto"


def test_encode_and_decode_equal_the_batch_converter_with_the_users_corrections():
    rows = positions(1000)
    layer = memory_layer([("lon", QVariant.Double), ("lat", QVariant.Double)], rows)
    encoded = evaluate(layer, "vemo_encode(lon, lat)")
    given = [(lon, lat) for lon, lat in rows if lon != NULL and lat != NULL]
    expected = iter(cli("encode", [f"{lon!r} {lat!r}" for lon, lat in given]))
    codes = []
    for (lon, lat), (value, error) in zip(rows, encoded):
        if lon == NULL or lat == NULL:
            assert value == NULL and error is None
            continue
        line = next(expected)
        if cli_error(line):
            assert value == NULL and error == cli_error(line), (lon, lat)
        else:
            assert (value, error) == (line, None), (lon, lat)
            codes.append(value)
    assert 300 < len(codes) < len(given)  # out-of-reach positions are among them

    # Decoded back, with broken codes and NULLs among them.
    tests = codes + ["8i4k7zwpl", "9i4k7zwpg", "8i4k7zwp", NULL]
    table = memory_layer([("code", QVariant.String)], [(c,) for c in tests])
    lons = evaluate(table, "vemo_decode_lon(code)")
    lats = evaluate(table, "vemo_decode_lat(code)")
    expected = cli("decode", [c for c in tests if c != NULL], CORRECTIONS, "--dd")
    for code, line, lon, lat in zip(tests, expected + [None], lons, lats):
        if code == NULL:
            assert lon == (NULL, None) and lat == (NULL, None)
        elif cli_error(line):
            assert lon == (NULL, cli_error(line)) and lat == (NULL, cli_error(line)), code
        else:
            want_lon, want_lat = map(float, line.split())
            assert lon == (pytest.approx(want_lon, abs=1e-12), None), code
            assert lat == (pytest.approx(want_lat, abs=1e-12), None), code


def test_compare_equals_the_batch_converter():
    codes = cli("encode", [f"{RANDOM.uniform(75, 140)!r} {RANDOM.uniform(10, 70)!r}"
                           for _ in range(200)])
    pairs = list(zip(codes, codes[1:])) + [("8i4k7zwpg", "8i4k7zwpl"), ("8i4k7zwpg", NULL),
                                             ("x", "8i4k7zwpg")]
    layer = memory_layer([("code", QVariant.String), ("ref", QVariant.String)], pairs)
    lons = evaluate(layer, "vemo_compare_lon(code, ref)")
    lats = evaluate(layer, "vemo_compare_lat(code, ref)")
    given = [p for p in pairs if NULL not in p]
    expected = iter(cli("compare", [f"{a} {b}" for a, b in given]))
    for pair, lon, lat in zip(pairs, lons, lats):
        if NULL in pair:
            assert lon == (NULL, None) and lat == (NULL, None)
            continue
        line = next(expected)
        if cli_error(line):
            assert lon == (NULL, cli_error(line)) and lat == (NULL, cli_error(line)), pair
        else:
            assert (lon[0], lat[0]) == tuple(map(int, line.split())), pair


@pytest.mark.parametrize("crs", ["EPSG:4326", "EPSG:3857", "EPSG:4490"])
def test_encode_geometry_transforms_to_wgs84_and_takes_a_centroid(crs):
    system = QgsCoordinateReferenceSystem(crs)
    there = QgsCoordinateTransform(QgsCoordinateReferenceSystem("EPSG:4326"), system,
                                   QgsProject.instance())
    back = QgsCoordinateTransform(system, QgsCoordinateReferenceSystem("EPSG:4326"),
                                  QgsProject.instance())
    geometries = []
    for _ in range(100):
        point = there.transform(QgsPointXY(RANDOM.uniform(65, 145), RANDOM.uniform(2, 80)))
        geometries.append(QgsGeometry.fromPointXY(point))
    square = QgsGeometry.fromWkt("POLYGON((113 23, 114 23, 114 24, 113 24, 113 23))")
    square.transform(there)
    geometries += [square, QgsGeometry(), None]
    layer = memory_layer([], [() for _ in geometries], geometry="Point")
    layer.startEditing()
    for feature, geometry in zip(layer.getFeatures(), geometries):
        if geometry is not None:
            layer.changeGeometry(feature.id(), geometry)
    layer.commitChanges()
    values = evaluate(layer, f"vemo_encode_geometry($geometry, '{crs}')")
    wgs84 = []
    for geometry in geometries[:-2]:
        point = back.transform(geometry.centroid().asPoint())
        wgs84.append(f"{point.x()!r} {point.y()!r}")
    expected = cli("encode", wgs84)
    for line, (value, error) in zip(expected, values):
        if cli_error(line):
            assert (value, error) == (NULL, cli_error(line))
        else:
            assert (value, error) == (line, None)
    assert values[-2:] == [(NULL, None), (NULL, None)]


def test_a_failure_is_told_in_the_language_qgis_runs_in():
    layer = memory_layer([("code", QVariant.String)], [("8i4k7zwpl",)])
    settings = QgsSettings()
    try:
        for language, expected in (("zh_CN", "无效的 Vemo 码"), ("en_US", "invalid position code")):
            settings.setValue("locale/overrideFlag", True)
            settings.setValue("locale/userLocale", language)
            [(value, error)] = evaluate(layer, "vemo_decode_lon(code)")
            assert value == NULL and error.startswith(expected), error
    finally:
        settings.remove("locale/overrideFlag")
        settings.remove("locale/userLocale")
