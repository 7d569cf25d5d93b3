"""The map tool: a click on the canvas shows the clicked point's code in the message bar, with a
button that copies it."""

import miralto
from qgis.core import Qgis
from qgis.gui import QgsMapToolEmitPoint
from qgis.PyQt.QtWidgets import QApplication, QPushButton

from . import conversion
from .texts import failure, tr


class CodeMapTool(QgsMapToolEmitPoint):
    def __init__(self, canvas, message_bar):
        super().__init__(canvas)
        self.message_bar = message_bar
        self.canvasClicked.connect(self.show_code)

    def code_at(self, point):
        """The code of a point in the canvas's coordinates; raises miralto.Error."""
        transform = conversion.to_wgs84(self.canvas().mapSettings().destinationCrs())
        lon, lat = (point.x(), point.y()) if transform is None else \
            (lambda p: (p.x(), p.y()))(transform.transform(point))
        return miralto.encode(lon, lat, conversion.user_corrections(fresh=True)), lon, lat

    def show_code(self, point, button=None):
        try:
            code, lon, lat = self.code_at(point)
        except miralto.Error as error:
            self.message_bar.pushMessage("Miralto", failure(error), Qgis.Warning, 10)
            return
        widget = self.message_bar.createMessage(
            "Miralto", tr("{0} at {1:.6f}, {2:.6f}").format(code, lon, lat))
        copy = QPushButton(tr("Copy"), widget)
        copy.setObjectName("miraltoCopy")
        copy.clicked.connect(lambda: QApplication.clipboard().setText(code))
        widget.layout().addWidget(copy)
        self.message_bar.pushWidget(widget, Qgis.Info, 0)
