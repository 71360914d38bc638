# -*- coding: utf-8 -*-
# Copyright: tivroset developers
# GNU General Public License v3.0+ (see https://www.gnu.org/licenses/gpl-3.0.txt)
"""Runs tivro-dat for the tivro.suite modules: the program that reads and
writes the data file, locked and atomically, so that the modules never write
it themselves."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os


def tivro_dat_path(module):
    """The tivro-dat to run: the module's executable option, or the one on PATH."""
    executable = module.params.get('executable')
    if executable:
        return executable
    return module.get_bin_path('tivro-dat', required=True)


def sample_path(module, executable):
    """The sample data file installed with tivro-dat (../share/tivroset/tivro.dat)."""
    sample = module.params.get('sample')
    if sample:
        return sample
    bindir = os.path.dirname(os.path.realpath(executable))
    return os.path.join(os.path.dirname(bindir), 'share', 'tivroset', 'tivro.dat')


def is_image_path(path):
    """IMAGE::DOSPATH names a file inside a FAT disk image, unless a file has that name."""
    mark = path.find('::')
    return mark > 0 and not os.path.lexists(path)


def image_of(path):
    return path[:path.find('::')]


def run_tivro_dat(module, arguments):
    """Runs tivro-dat; on failure the module fails with tivro-dat's own message."""
    command = [tivro_dat_path(module)] + arguments
    # Values go as UTF-8; tivro-dat takes them alike in every locale, C as well.
    rc, out, err = module.run_command(command)
    if rc != 0:
        message = err.strip() or out.strip() or 'tivro-dat failed'
        module.fail_json(msg=message, rc=rc, cmd=command)
    return out


def run_tivro_dat_json(module, arguments):
    out = run_tivro_dat(module, arguments)
    try:
        return json.loads(out)
    except ValueError:
        module.fail_json(msg='tivro-dat printed no JSON', stdout=out)
