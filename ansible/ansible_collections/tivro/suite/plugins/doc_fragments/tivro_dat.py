# -*- coding: utf-8 -*-
# Copyright: tivroset developers
# GNU General Public License v3.0+ (see https://www.gnu.org/licenses/gpl-3.0.txt)

from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):

    # The data file and the tivro-dat that reads it, as every module takes them.
    DOCUMENTATION = r'''
options:
  path:
    description:
      - The data file, or C(IMAGE::DOSPATH) for one inside a FAT disk image.
    type: path
    required: true
  executable:
    description:
      - The C(tivro-dat) to run; by default the one on C(PATH).
    type: path
requirements:
  - tivroset (its C(tivro-dat)), and mtools for disk images
'''
