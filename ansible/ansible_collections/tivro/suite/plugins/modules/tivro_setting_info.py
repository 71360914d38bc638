#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: tivroset developers
# GNU General Public License v3.0+ (see https://www.gnu.org/licenses/gpl-3.0.txt)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: tivro_setting_info
short_description: Read every field of the tivro data file tivro.dat
version_added: "0.1.0"
description:
  - Reads the data file C(tivro.dat) of the tivro suite as its setup screen loads it, through
    C(tivro-dat show --json), and returns every field.
  - I(path) may name a file inside a FAT disk image as C(IMAGE::DOSPATH).
extends_documentation_fragment:
  - tivro.suite.tivro_dat
attributes:
  check_mode:
    support: full
    description: It reads only, in check mode as in any other.
  diff_mode:
    support: none
    description: It changes nothing.
author:
  - tivroset developers (@tivroset)
'''

EXAMPLES = r'''
- name: What the office PCs have
  tivro.suite.tivro_setting_info:
    path: /srv/dos/TIVRO/TIVRO.DAT
  register: tivro

- name: Their scanner
  ansible.builtin.debug:
    msg: "{{ tivro.settings.scannerName }}"
'''

RETURN = r'''
settings:
  description: Every field's value by its name, as C(tivro-dat show --json) gives it.
  returned: success
  type: dict
  sample: {scannerName: SCAN, keptNumber1: 1}
fields:
  description: The 78 fields in line order, each with line, name, kind, type and value.
  returned: success
  type: list
  elements: dict
  sample: [{line: 1, name: keptNumber1, kind: number, type: integer, value: 1}]
'''

from ansible.module_utils.basic import AnsibleModule

from ansible_collections.tivro.suite.plugins.module_utils.tivro_dat import run_tivro_dat_json


def main():
    module = AnsibleModule(
        argument_spec=dict(
            path=dict(type='path', required=True),
            executable=dict(type='path'),
        ),
        supports_check_mode=True,
    )
    shown = run_tivro_dat_json(module, ['show', '--json', module.params['path']])
    fields = shown['fields']
    module.exit_json(changed=False, fields=fields,
                     settings=dict((field['name'], field['value']) for field in fields))


if __name__ == '__main__':
    main()
