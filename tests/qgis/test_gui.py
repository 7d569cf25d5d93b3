"""The map tool on a canvas of known extent, and the locator filter's results for codes."""

import miralto
import pytest
from conftest import CORRECTIONS, cli
from qgis.core import (QgsCoordinateReferenceSystem, QgsCoordinateTransform, QgsFeedback,
                       QgsLocatorContext, QgsLocatorResult, QgsPointXY, QgsProject, QgsRectangle)
from qgis.gui import QgsMapCanvas, QgsMessageBar
from qgis.PyQt.QtCore import QPoint, Qt
from qgis.PyQt.QtTest import QTest
from qgis.PyQt.QtWidgets import QApplication, QLabel, QPushButton

from miralto_qgis.locator import CodeLocatorFilter
from miralto_qgis.map_tool import CodeMapTool


@pytest.fixture
def canvas():
    canvas = QgsMapCanvas()
    canvas.resize(400, 300)
    canvas.setDestinationCrs(QgsCoordinateReferenceSystem("EPSG:3857"))
    canvas.setExtent(QgsRectangle(12600000, 2650000, 12620000, 2665000))
    canvas.show()
    yield canvas
    canvas.close()


def message_texts(bar):
    item = bar.currentItem()
    return item, " ".join(label.text() for label in item.findChildren(QLabel)) + item.text()


def test_a_click_shows_the_points_code_with_a_copy_button(canvas):
    bar = QgsMessageBar()
    tool = CodeMapTool(canvas, bar)
    canvas.setMapTool(tool)
    pixel = QPoint(123, 77)
    QTest.mouseClick(canvas.viewport(), Qt.LeftButton, Qt.NoModifier, pixel)
    # The code of the clicked point, as QGIS places it and transforms it to WGS 84.
    point = canvas.getCoordinateTransform().toMapCoordinates(pixel.x(), pixel.y())
    lonlat = QgsCoordinateTransform(canvas.mapSettings().destinationCrs(),
                                    QgsCoordinateReferenceSystem("EPSG:4326"),
                                    QgsProject.instance()).transform(point)
    [expected] = cli("encode", [f"{lonlat.x()!r} {lonlat.y()!r}"])
    item, text = message_texts(bar)
    assert expected in text
    QApplication.clipboard().clear()
    item.findChild(QPushButton, "miraltoCopy").click()
    assert QApplication.clipboard().text() == expected


def test_a_click_out_of_reach_shows_the_modules_message(canvas):
    canvas.setExtent(QgsRectangle(0, 0, 20000, 15000))  # off Africa's coast
    bar = QgsMessageBar()
    tool = CodeMapTool(canvas, bar)
    canvas.setMapTool(tool)
    QTest.mouseClick(canvas.viewport(), Qt.LeftButton, Qt.NoModifier, QPoint(10, 10))
    _, text = message_texts(bar)
    assert "out of reach: longitude" in text


def fetch(locator_filter, text):
    results = []
    # The signal's result lives as long as the signal: a copy is kept.
    locator_filter.resultFetched.connect(lambda result: results.append(QgsLocatorResult(result)))
    locator_filter.fetchResults(text, QgsLocatorContext(), QgsFeedback())
    return results


def test_the_locator_goes_to_a_good_codes_cell_and_names_a_bad_ones_fault(canvas):
    locator_filter = CodeLocatorFilter(canvas)
    assert (locator_filter.prefix(), locator_filter.name()) == ("vemo", "miralto")
    [result] = fetch(locator_filter, " 8i4k7zwpg ")
    assert result.displayString == "8i4k7zwpg" and result.userData == "8i4k7zwpg"
    locator_filter.triggerResult(result)
    # The canvas is centred on the code's position (with the user's corrections) and shows its cell.
    lon, lat = map(float, cli("decode", ["8i4k7zwpg"], CORRECTIONS, "--dd")[0].split())
    to_wgs84 = QgsCoordinateTransform(canvas.mapSettings().destinationCrs(),
                                      QgsCoordinateReferenceSystem("EPSG:4326"),
                                      QgsProject.instance())
    extent = to_wgs84.transformBoundingBox(canvas.extent())
    assert extent.contains(QgsPointXY(lon, lat))
    assert extent.center().x() == pytest.approx(lon, abs=1e-5)
    assert extent.center().y() == pytest.approx(lat, abs=1e-5)
    assert extent.width() < 0.01

    [bad] = fetch(locator_filter, "8i4k7zwpl")
    with pytest.raises(miralto.InvalidCodeError) as caught:
        miralto.decode("8i4k7zwpl")
    assert bad.displayString == caught.value.message and not bad.userData
    before = canvas.extent()
    locator_filter.triggerResult(bad)
    assert canvas.extent() == before
