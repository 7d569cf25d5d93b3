"""The processing provider "miralto"."""

from qgis.core import QgsProcessingProvider

from .algorithms import AddPositionCodes, CodeGrid, PointsFromCodes


class MiraltoProvider(QgsProcessingProvider):
    def id(self):
        return "miralto"

    def name(self):
        return "Miralto"

    def loadAlgorithms(self):
        for algorithm in (AddPositionCodes(), PointsFromCodes(), CodeGrid()):
            self.addAlgorithm(algorithm)
