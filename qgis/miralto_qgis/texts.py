"""The plugin's texts in the user's language: its own from its Qt Linguist file, the conversion's
from the module, which tells a failure in the windows' words."""

import os

from qgis.core import QgsApplication
from qgis.PyQt.QtCore import QCoreApplication, QTranslator

CONTEXT = "Miralto"
_translator = None


def tr(text):
    return QCoreApplication.translate(CONTEXT, text)


def chinese():
    """Whether QGIS runs in Chinese (its own language setting, else the system's)."""
    return QgsApplication.locale().lower().startswith("zh")


def failure(error):
    """The module's message of a miralto.Error in the user's language."""
    return error.message_zh if chinese() else error.message


def install_translator():
    """Loads the compiled translation of the plugin's own texts for QGIS's language, if any."""
    global _translator
    if _translator is not None or not chinese():
        return
    translator = QTranslator()
    folder = os.path.join(os.path.dirname(__file__), "i18n")
    if translator.load("miralto_qgis_zh_CN", folder):
        QCoreApplication.installTranslator(translator)
        _translator = translator


def remove_translator():
    global _translator
    if _translator is not None:
        QCoreApplication.removeTranslator(_translator)
        _translator = None
