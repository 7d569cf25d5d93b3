"""The processing algorithms of the provider "miralto": codes for the points of a layer, points
for the codes of a table, and the grid of the cells the code's digits name."""

import math

import miralto
import numpy as np
from qgis.core import (NULL, QgsFeature, QgsFeatureRequest, QgsFeatureSink, QgsField, QgsFields,
                       QgsGeometry, QgsPointXY, QgsProcessing, QgsProcessingAlgorithm,
                       QgsProcessingException, QgsProcessingParameterExtent,
                       QgsProcessingParameterFeatureSink, QgsProcessingParameterFeatureSource,
                       QgsProcessingParameterField, QgsProcessingParameterNumber,
                       QgsProcessingParameterString, QgsWkbTypes)
from qgis.PyQt.QtCore import QVariant

from . import conversion
from .texts import failure, tr

# Features are coded a block at a time: one call of the module for the block.
BLOCK = 50000


def in_blocks(source, feedback, convert):
    """Hands the source's features to `convert` a block at a time, as far as a cancel lets it go
    (the block begun is still converted), the progress following; returns how many it handed."""
    total = max(source.featureCount(), 1)
    done = 0
    block = []

    def flush():
        nonlocal done
        convert(block)
        done += len(block)
        block.clear()
        feedback.setProgress(100.0 * done / total)

    for feature in source.getFeatures(QgsFeatureRequest()):
        if feedback.isCanceled():
            break
        block.append(feature)
        if len(block) == BLOCK:
            flush()
    if block:
        flush()
    return done


def missing(value):
    return value is None or value == NULL


class MiraltoAlgorithm(QgsProcessingAlgorithm):
    """What the three algorithms share: their group, the correction parameters and their texts."""

    def group(self):
        return ""

    def groupId(self):
        return ""

    def createInstance(self):
        return type(self)()

    def add_correction_parameters(self):
        for name, text in (("CORRECTION_LON", tr("Longitude correction (tenths of arc-second; "
                                                 "empty: the correction file's)")),
                           ("CORRECTION_LAT", tr("Latitude correction (tenths of arc-second; "
                                                 "empty: the correction file's)"))):
            self.addParameter(QgsProcessingParameterNumber(
                name, text, QgsProcessingParameterNumber.Double, optional=True))

    def corrections(self, parameters, context, feedback):
        """The corrections given, each missing one taken from the user's correction file."""
        given = [self.parameterAsDouble(parameters, name, context)
                 if parameters.get(name) not in (None, "") else None
                 for name in ("CORRECTION_LON", "CORRECTION_LAT")]
        if None in given:
            try:
                stored = conversion.user_corrections(fresh=True)
            except miralto.Error as error:
                raise QgsProcessingException(failure(error)) from error
            given = [stored[i] if given[i] is None else given[i] for i in range(2)]
        try:
            # The module reads them as the window reads its correction fields.
            miralto.encode(113.0, 23.0, tuple(given), errors="coerce")
        except miralto.Error as error:
            raise QgsProcessingException(failure(error)) from error
        feedback.pushInfo(tr("Corrections: longitude {0}, latitude {1}").format(*given))
        return tuple(given)


class AddPositionCodes(MiraltoAlgorithm):
    def name(self):
        return "addpositioncodes"

    def displayName(self):
        return tr("Add position codes")

    def shortHelpString(self):
        return tr("Adds a text field holding the position code of each point. A feature without "
                  "geometry, or whose point the code cannot hold, gets NULL; the log counts them.")

    def initAlgorithm(self, config=None):
        self.addParameter(QgsProcessingParameterFeatureSource(
            "INPUT", tr("Point layer"), [QgsProcessing.TypeVectorPoint]))
        self.addParameter(QgsProcessingParameterString("FIELD_NAME", tr("Code field"), "vemo"))
        self.add_correction_parameters()
        self.addParameter(QgsProcessingParameterFeatureSink("OUTPUT", tr("Coded points")))

    def processAlgorithm(self, parameters, context, feedback):
        source = self.parameterAsSource(parameters, "INPUT", context)
        if source is None:
            raise QgsProcessingException(self.invalidSourceError(parameters, "INPUT"))
        name = self.parameterAsString(parameters, "FIELD_NAME", context).strip() or "vemo"
        corrections = self.corrections(parameters, context, feedback)
        fields = QgsFields(source.fields())
        index = fields.lookupField(name)
        if index < 0:
            fields.append(QgsField(name, QVariant.String, len=9))
            index = fields.count() - 1
        sink, dest = self.parameterAsSink(parameters, "OUTPUT", context, fields,
                                          source.wkbType(), source.sourceCrs())
        if sink is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, "OUTPUT"))
        transform = conversion.to_wgs84(source.sourceCrs())
        without_geometry = out_of_reach = 0

        def convert(block):
            nonlocal without_geometry, out_of_reach
            lons = np.full(len(block), np.nan)
            lats = np.full(len(block), np.nan)
            for i, feature in enumerate(block):
                position = conversion.lon_lat(feature.geometry(), transform)
                if position is None:
                    without_geometry += 1
                else:
                    lons[i], lats[i] = position
            codes, failed = miralto.encode(lons, lats, corrections, errors="coerce",
                                           return_mask=True)
            out_of_reach += int(failed.sum())
            for feature, code in zip(block, codes.tolist()):
                attributes = feature.attributes()
                attributes.extend([NULL] * (fields.count() - len(attributes)))
                attributes[index] = code if code else NULL
                feature.setFields(fields, False)
                feature.setAttributes(attributes)
            sink.addFeatures(block, QgsFeatureSink.FastInsert)

        done = in_blocks(source, feedback, convert)
        feedback.pushInfo(tr("{0} features coded; NULL for {1} without geometry and {2} out of "
                             "reach").format(done - without_geometry - out_of_reach,
                                             without_geometry, out_of_reach))
        return {"OUTPUT": dest, "CODED": done - without_geometry - out_of_reach,
                "WITHOUT_GEOMETRY": without_geometry, "OUT_OF_REACH": out_of_reach}


class PointsFromCodes(MiraltoAlgorithm):
    def name(self):
        return "pointsfromcodes"

    def displayName(self):
        return tr("Points from position codes")

    def shortHelpString(self):
        return tr("Makes a point in EPSG:4326 for each feature of a table from the position code "
                  "in one of its fields, with every attribute. Features whose code is empty or "
                  "not a position code are skipped; the log counts them.")

    def initAlgorithm(self, config=None):
        self.addParameter(QgsProcessingParameterFeatureSource(
            "INPUT", tr("Table"), [QgsProcessing.TypeVector]))
        self.addParameter(QgsProcessingParameterField(
            "CODE_FIELD", tr("Code field"), None, "INPUT", QgsProcessingParameterField.Any))
        self.add_correction_parameters()
        self.addParameter(QgsProcessingParameterFeatureSink(
            "OUTPUT", tr("Points"), QgsProcessing.TypeVectorPoint))

    def processAlgorithm(self, parameters, context, feedback):
        source = self.parameterAsSource(parameters, "INPUT", context)
        if source is None:
            raise QgsProcessingException(self.invalidSourceError(parameters, "INPUT"))
        field = self.parameterAsString(parameters, "CODE_FIELD", context)
        index = source.fields().lookupField(field)
        if index < 0:
            raise QgsProcessingException(tr("The table has no field {0}").format(field))
        corrections = self.corrections(parameters, context, feedback)
        sink, dest = self.parameterAsSink(parameters, "OUTPUT", context, source.fields(),
                                          QgsWkbTypes.Point, conversion.WGS84)
        if sink is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, "OUTPUT"))
        skipped = 0

        def convert(block):
            nonlocal skipped
            codes = [None if missing(f.attribute(index)) else str(f.attribute(index))
                     for f in block]
            (lons, lats), _ = miralto.decode(np.array(codes, dtype=object), corrections,
                                                dd=True, errors="coerce", return_mask=True)
            points = []
            for feature, lon, lat in zip(block, lons.tolist(), lats.tolist()):
                if math.isnan(lon):  # a bad code, or none
                    skipped += 1
                    continue
                out = QgsFeature(feature)
                out.setGeometry(QgsGeometry.fromPointXY(QgsPointXY(lon, lat)))
                points.append(out)
            sink.addFeatures(points, QgsFeatureSink.FastInsert)

        done = in_blocks(source, feedback, convert)
        feedback.pushInfo(tr("{0} points made; {1} features skipped for a missing or bad "
                             "code").format(done - skipped, skipped))
        return {"OUTPUT": dest, "POINTS": done - skipped, "SKIPPED": skipped}


class CodeGrid(MiraltoAlgorithm):
    def name(self):
        return "codegrid"

    def displayName(self):
        return tr("Position code grid")

    def shortHelpString(self):
        return tr("Makes the cells of the position code over an extent at one digit level (0: the "
                  "zones; 4: the codes themselves, a tenth of arc-second), each a polygon in "
                  "EPSG:4326 with its code prefix: the code with its free digits as \"_\", as "
                  "SQL's LIKE reads it. An extent of more cells than the limit is refused.")

    def initAlgorithm(self, config=None):
        self.addParameter(QgsProcessingParameterExtent("EXTENT", tr("Extent")))
        self.addParameter(QgsProcessingParameterNumber(
            "LEVEL", tr("Digits per group (0 to 4)"), QgsProcessingParameterNumber.Integer, 2,
            minValue=0, maxValue=conversion.GROUP_DIGITS))
        self.addParameter(QgsProcessingParameterNumber(
            "MAX_CELLS", tr("Most cells"), QgsProcessingParameterNumber.Integer, 10000,
            minValue=1))
        self.add_correction_parameters()
        self.addParameter(QgsProcessingParameterFeatureSink(
            "OUTPUT", tr("Cells"), QgsProcessing.TypeVectorPolygon))

    def processAlgorithm(self, parameters, context, feedback):
        level = self.parameterAsInt(parameters, "LEVEL", context)
        limit = self.parameterAsInt(parameters, "MAX_CELLS", context)
        corrections = self.corrections(parameters, context, feedback)
        extent = self.parameterAsExtent(parameters, "EXTENT", context, conversion.WGS84)
        reach = conversion.reach(corrections)
        # The reach's last half tenth rounds to a tenth beyond it.
        reach.setXMaximum(reach.xMaximum() - conversion.HALF_TENTH)
        reach.setYMaximum(reach.yMaximum() - conversion.HALF_TENTH)
        extent = extent.intersect(reach)
        fields = QgsFields()
        fields.append(QgsField("prefix", QVariant.String, len=9))
        fields.append(QgsField("level", QVariant.Int))
        sink, dest = self.parameterAsSink(parameters, "OUTPUT", context, fields,
                                          QgsWkbTypes.Polygon, conversion.WGS84)
        if sink is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, "OUTPUT"))
        cells = []
        if not extent.isEmpty():
            cells = self.cells(extent, level, corrections, limit)
        for pattern, rect in cells:
            feature = QgsFeature(fields)
            feature.setGeometry(conversion.cell_geometry(rect))
            feature.setAttributes([pattern, level])
            sink.addFeature(feature, QgsFeatureSink.FastInsert)
        feedback.pushInfo(tr("{0} cells").format(len(cells)))
        return {"OUTPUT": dest, "CELLS": len(cells)}

    def cells(self, extent, level, corrections, limit):
        """The cells over `extent` row by row, south to north, each row west to east, each cell
        found from the code of a position inside it."""
        step = conversion.HALF_TENTH / 2  # past a cell's edge, inside the next one

        def zone_of(x, y):
            return miralto.encode(x, y, corrections)[0]

        def zone_edge(inside, outside, zone, position):
            # Where along a line a cell's zone gives way to the next: the zones' lines are the
            # module's to draw, so they are found by asking it.
            while abs(outside - inside) > 1e-10:
                middle = (inside + outside) / 2
                if zone_of(*position(middle)) == zone:
                    inside = middle
                else:
                    outside = middle
            # On the half tenth of arc-second where the rounding to a tenth turns, so that the
            # cells either side share one edge.
            tenths = outside * conversion.TENTHS_PER_DEGREE
            return (math.floor(tenths - 0.5 + 0.5) + 0.5) / conversion.TENTHS_PER_DEGREE

        def cell_at(x, y):
            """The cell holding (x, y), cut where a zone line crosses it: the part beyond takes
            the other zone's codes."""
            code = miralto.encode(x, y, corrections)
            pattern = conversion.prefix(code, level)
            rect = conversion.cell(pattern, corrections)
            east = min(rect.xMaximum() - step, extent.xMaximum())
            if zone_of(east, y) != code[0]:
                rect.setXMaximum(zone_edge(x, east, code[0], lambda v: (v, y)))
            west = rect.xMinimum() + step
            if zone_of(west, y) != code[0]:
                rect.setXMinimum(zone_edge(x, west, code[0], lambda v: (v, y)))
            south = rect.yMinimum() + step
            if zone_of(x, south) != code[0]:
                rect.setYMinimum(zone_edge(y, south, code[0], lambda v: (x, v)))
            north = min(rect.yMaximum() - step, extent.yMaximum())
            if zone_of(x, north) != code[0]:
                rect.setYMaximum(zone_edge(y, north, code[0], lambda v: (x, v)))
            return pattern, rect

        first = conversion.cell(conversion.prefix(
            miralto.encode(extent.xMinimum(), extent.yMinimum(), corrections), level))
        # Enough to refuse before any work: the extent's share of cells of the first one's size.
        estimate = (math.ceil(extent.width() / first.width()) + 1) * \
            (math.ceil(extent.height() / first.height()) + 1)
        if estimate > limit:
            raise QgsProcessingException(self.too_many(estimate, level, limit))
        found, seen = [], set()
        y = extent.yMinimum()
        while y <= extent.yMaximum():
            x, north = extent.xMinimum(), math.inf
            while x <= extent.xMaximum():
                pattern, rect = cell_at(x, y)
                if pattern not in seen:
                    seen.add(pattern)
                    found.append((pattern, rect))
                    if len(found) > limit:
                        raise QgsProcessingException(self.too_many(len(found), level, limit))
                north = min(north, rect.yMaximum())
                x = rect.xMaximum() + step
            y = north + step
        return found

    @staticmethod
    def too_many(count, level, limit):
        return tr("The extent holds {0} or more cells at level {1}, more than the {2} allowed: "
                  "choose a smaller extent, fewer digits or a higher limit").format(
                      count, level, limit)
