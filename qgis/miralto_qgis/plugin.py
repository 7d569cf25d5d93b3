"""The plugin "Miralto": the expression functions, the processing provider, the map tool and the
locator filter, added when QGIS loads it and taken away when it unloads it."""

import os

from qgis.core import QgsApplication
from qgis.PyQt.QtGui import QIcon
from qgis.PyQt.QtWidgets import QAction

from . import expressions, texts
from .locator import CodeLocatorFilter
from .map_tool import CodeMapTool
from .provider import MiraltoProvider
from .texts import tr


class MiraltoPlugin:
    def __init__(self, iface):
        self.iface = iface
        self.provider = None
        self.action = None
        self.tool = None
        self.locator = None

    def initProcessing(self):
        self.provider = MiraltoProvider()
        QgsApplication.processingRegistry().addProvider(self.provider)

    def initGui(self):
        texts.install_translator()
        expressions.register()
        self.initProcessing()
        canvas = self.iface.mapCanvas()
        self.tool = CodeMapTool(canvas, self.iface.messageBar())
        icon = QIcon(os.path.join(os.path.dirname(__file__), "icon.svg"))
        self.action = QAction(icon, tr("Position code of a clicked point"),
                              self.iface.mainWindow())
        self.action.setCheckable(True)
        self.action.triggered.connect(lambda: canvas.setMapTool(self.tool))
        self.tool.setAction(self.action)
        self.iface.addToolBarIcon(self.action)
        self.iface.addPluginToMenu("Miralto", self.action)
        self.locator = CodeLocatorFilter(canvas)
        self.iface.registerLocatorFilter(self.locator)

    def unload(self):
        if self.locator is not None:
            self.iface.deregisterLocatorFilter(self.locator)
        if self.action is not None:
            self.iface.removePluginMenu("Miralto", self.action)
            self.iface.removeToolBarIcon(self.action)
        if self.tool is not None:
            self.iface.mapCanvas().unsetMapTool(self.tool)
        if self.provider is not None:
            QgsApplication.processingRegistry().removeProvider(self.provider)
        expressions.unregister()
        texts.remove_translator()
