"""processing.run of the three algorithms on small GeoPackages, against miralto-cli."""

import random

import processing
import pytest
from conftest import CORRECTIONS, cli, cli_error
from qgis.core import (NULL, QgsCoordinateReferenceSystem, QgsCoordinateTransform, QgsFeature,
                       QgsField, QgsFields, QgsGeometry, QgsPointXY, QgsProcessingException,
                       QgsProject, QgsRectangle, QgsVectorFileWriter, QgsVectorLayer, QgsWkbTypes)
from qgis.PyQt.QtCore import QVariant

import miralto

WGS84 = QgsCoordinateReferenceSystem("EPSG:4326")
RANDOM = random.Random(3857)


def geopackage(path, crs, geometry_type, rows, fields):
    """A GeoPackage of the rows (geometry, attributes...) in `crs`."""
    qfields = QgsFields()
    for name, kind in fields:
        qfields.append(QgsField(name, kind))
    options = QgsVectorFileWriter.SaveVectorOptions()
    options.driverName = "GPKG"
    writer = QgsVectorFileWriter.create(str(path), qfields, geometry_type,
                                        QgsCoordinateReferenceSystem(crs),
                                        QgsProject.instance().transformContext(), options)
    for geometry, *attributes in rows:
        feature = QgsFeature(qfields)
        if geometry is not None:
            feature.setGeometry(geometry)
        feature.setAttributes(attributes)
        assert writer.addFeature(feature)
    del writer
    return str(path)


def features(path):
    layer = QgsVectorLayer(path, "out", "ogr")
    assert layer.isValid(), path
    return layer, list(layer.getFeatures())


@pytest.mark.parametrize("crs", ["EPSG:4326", "EPSG:3857", "EPSG:4490"])
def test_addpositioncodes_gives_the_batch_converters_codes_after_the_transform(tmp_path, crs):
    there = QgsCoordinateTransform(WGS84, QgsCoordinateReferenceSystem(crs),
                                   QgsProject.instance())
    rows = []
    for i in range(300):
        point = there.transform(QgsPointXY(RANDOM.uniform(62, 148), RANDOM.uniform(1, 82)))
        rows.append((QgsGeometry.fromPointXY(point), f"site {i}"))
    rows.append((None, "no geometry"))
    source = geopackage(tmp_path / "sites.gpkg", crs, QgsWkbTypes.Point, rows,
                        [("name", QVariant.String)])
    result = processing.run("miralto:addpositioncodes", {
        "INPUT": source, "OUTPUT": str(tmp_path / "coded.gpkg")})
    layer, out = features(result["OUTPUT"])
    assert layer.crs() == QgsCoordinateReferenceSystem(crs)
    assert [f["name"] for f in out] == [r[1] for r in rows]

    # The codes of the positions as QGIS transforms them to WGS 84, with the user's corrections.
    back = QgsCoordinateTransform(QgsCoordinateReferenceSystem(crs), WGS84,
                                  QgsProject.instance())
    lines = []
    for feature in out[:-1]:
        point = back.transform(feature.geometry().asPoint())
        lines.append(f"{point.x()!r} {point.y()!r}")
    expected = [None if cli_error(line) else line for line in cli("encode", lines)]
    assert [None if f["vemo"] == NULL else f["vemo"] for f in out] == expected + [None]
    out_of_reach = expected.count(None)
    assert out_of_reach > 0
    assert (result["OUT_OF_REACH"], result["WITHOUT_GEOMETRY"]) == (out_of_reach, 1)
    assert result["CODED"] == len(rows) - 1 - out_of_reach


def test_addpositioncodes_takes_a_field_name_and_corrections(tmp_path):
    rows = [(QgsGeometry.fromPointXY(QgsPointXY(113.288959, 23.236255)), "8i4k7zwpg")]
    source = geopackage(tmp_path / "one.gpkg", "EPSG:4326", QgsWkbTypes.Point, rows,
                        [("code", QVariant.String)])
    for corrections, expected in (((0, 0), "8i4k7zwpg"), (None, None), ((-193, 106), None)):
        parameters = {"INPUT": source, "FIELD_NAME": "code", "OUTPUT": "memory:"}
        if corrections is not None:
            parameters.update(CORRECTION_LON=corrections[0], CORRECTION_LAT=corrections[1])
        want = expected or cli("encode", ["113.288959 23.236255"], corrections or CORRECTIONS)[0]
        out = list(processing.run("miralto:addpositioncodes", parameters)["OUTPUT"].getFeatures())
        # The existing field takes the code; no second one is added.
        assert [f.attributes()[1:] for f in out] == [[want]]


def test_pointsfromcodes_makes_points_in_wgs84_with_every_attribute(tmp_path):
    lines = [f"{RANDOM.uniform(72, 140)!r} {RANDOM.uniform(7, 75)!r}" for _ in range(200)]
    codes = cli("encode", lines)
    bad = ["8i4k7zwpl", "", "zz", NULL, "9i4k7zwpg"]
    table = codes + bad
    source = geopackage(tmp_path / "codes.gpkg", "EPSG:4326", QgsWkbTypes.NoGeometry,
                        [(None, code, i) for i, code in enumerate(table)],
                        [("code", QVariant.String), ("n", QVariant.Int)])
    result = processing.run("miralto:pointsfromcodes", {
        "INPUT": source, "CODE_FIELD": "code", "OUTPUT": str(tmp_path / "points.gpkg")})
    layer, out = features(result["OUTPUT"])
    assert layer.crs() == WGS84
    assert (result["POINTS"], result["SKIPPED"]) == (len(codes), len(bad))
    assert [(f["code"], f["n"]) for f in out] == [(c, i) for i, c in enumerate(codes)]
    expected = cli("decode", codes, CORRECTIONS, "--dd")
    for feature, line in zip(out, expected):
        lon, lat = map(float, line.split())
        point = feature.geometry().asPoint()
        assert (point.x(), point.y()) == (pytest.approx(lon, abs=1e-12),
                                          pytest.approx(lat, abs=1e-12))


def test_codegrid_cells_hold_the_codes_that_match_their_prefix(tmp_path):
    # Across the zone line at 105° east, with no corrections so the zone line is where it is.
    extent = QgsRectangle(104.9, 39.9, 105.3, 40.2)
    result = processing.run("miralto:codegrid", {
        "EXTENT": f"{extent.xMinimum()},{extent.xMaximum()},{extent.yMinimum()},"
                  f"{extent.yMaximum()} [EPSG:4326]",
        "LEVEL": 2, "CORRECTION_LON": 0, "CORRECTION_LAT": 0, "OUTPUT": "memory:"})
    cells = list(result["OUTPUT"].getFeatures())
    assert len(cells) == result["CELLS"] > 4
    assert {c["level"] for c in cells} == {2}
    assert len({c["prefix"] for c in cells}) == len(cells)
    # The cells cover the extent once: no overlap, no gap.
    covered = sum(c.geometry().intersection(QgsGeometry.fromRect(extent)).area() for c in cells)
    assert covered == pytest.approx(extent.width() * extent.height(), rel=1e-9)
    union = QgsGeometry.unaryUnion([c.geometry() for c in cells])
    assert union.contains(QgsGeometry.fromRect(extent).buffer(-1e-9, 1))
    # Every position in a cell has a code its prefix matches.
    for cell in cells:
        box = cell.geometry().boundingBox()
        pattern = cell["prefix"]
        for _ in range(5):
            code = miralto.encode(RANDOM.uniform(box.xMinimum() + 1e-6, box.xMaximum() - 1e-6),
                                  RANDOM.uniform(box.yMinimum() + 1e-6, box.yMaximum() - 1e-6))
            assert all(p in ("_", c) for p, c in zip(pattern, code)), (pattern, code)


def test_codegrid_refuses_more_cells_than_allowed(tmp_path):
    with pytest.raises(QgsProcessingException, match="more than the 100 allowed"):
        processing.run("miralto:codegrid", {
            "EXTENT": "100,110,20,30 [EPSG:4326]", "LEVEL": 3, "MAX_CELLS": 100,
            "OUTPUT": "memory:"})
