"""Miralto's position codes in QGIS, on the Python module miralto."""


def classFactory(iface):  # QGIS's entry point; pylint: disable=invalid-name
    from .plugin import MiraltoPlugin
    return MiraltoPlugin(iface)
