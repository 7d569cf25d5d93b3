"""The locator filter (prefix "vemo"): a code typed into the locator bar zooms the canvas to its
cell and flashes it."""

import miralto
from qgis.core import QgsLocatorFilter, QgsLocatorResult

from . import conversion
from .texts import failure, tr


class CodeLocatorFilter(QgsLocatorFilter):
    def __init__(self, canvas):
        super().__init__()
        self.canvas = canvas

    def clone(self):
        return CodeLocatorFilter(self.canvas)

    def name(self):
        return "miralto"

    def displayName(self):
        return tr("Miralto position code")

    def prefix(self):
        return "vemo"

    def flags(self):
        return QgsLocatorFilter.FlagFast

    def fetchResults(self, string, context, feedback):
        code = string.strip()
        if not code:
            return
        result = QgsLocatorResult()
        result.filter = self
        try:
            lon, lat = miralto.decode(code, conversion.user_corrections(fresh=True), dd=True)
        except miralto.Error as error:
            # Said where the user types, and nothing to go to.
            result.displayString = failure(error)
            result.userData = ""
            self.resultFetched.emit(result)
            return
        result.displayString = code
        result.description = tr("{0:.6f}, {1:.6f}").format(lon, lat)
        result.userData = code
        self.resultFetched.emit(result)

    def triggerResult(self, result):
        code = result.userData
        if not code:
            return
        corrections = conversion.user_corrections(fresh=True)
        cell = conversion.cell(code, corrections)
        crs = self.canvas.mapSettings().destinationCrs()
        extent = conversion.from_wgs84(crs).transformBoundingBox(cell)
        # The cell a tenth of arc-second wide, with room around it to see where it lies.
        extent.scale(20.0)
        self.canvas.setExtent(extent)
        self.canvas.refresh()
        self.canvas.flashGeometries([conversion.cell_geometry(cell)], conversion.WGS84)
