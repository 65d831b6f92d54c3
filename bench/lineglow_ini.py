"""The INI files a measured run is set up with: SYSTEM.INI's [Devices] section and the
sections of LINEGLOW.INI most runs start from, as the tests write them."""

PORTS = ("COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3")


def devices_section(elsewhere, **devices):
    """[Devices]: each port mapped to the device given for it (COM1="..."), every other port to
    elsewhere, a path where no device is."""
    return "[Devices]\n" + "".join(f"{port}={devices.get(port, elsewhere)}\n" for port in PORTS)


def main_section(default_port=0):
    """[LineglowMonitor: Main] with no logo at start-up, and the default port when given."""
    default = f"Default Port={default_port}\n" if default_port else ""
    return f"[LineglowMonitor: Main]\n{default}Show Logo at Startup=0\n"


def port_section(port, lines):
    """The section of one port ("COM1") with the lines given, each ending in a newline."""
    return f"[LineglowMonitor on {port}]\n{lines}"
