#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: tivroset developers
# GNU General Public License v3.0+ (see https://www.gnu.org/licenses/gpl-3.0.txt)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: tivro_setting
short_description: Set fields of the tivro data file tivro.dat
version_added: "0.1.0"
description:
  - Sets fields of the data file C(tivro.dat) of the tivro packing-and-backup suite, by the
    same rules as its setup screen, through the C(tivro-dat) program of tivroset.
  - The file is written by C(tivro-dat) alone, under its save lock and atomically (a copy
    renamed over the old file), so a failure leaves the old file.
  - Values are compared as they would be stored (numbers padded or rounded, switches
    lower-cased), so a task reports a change only where a stored value changes; after
    writing, the module reads the file back and reports what is there.
  - I(path) may name a file inside a FAT disk image as C(IMAGE::DOSPATH), for example
    C(dos.img::/TIVRO/TIVRO.DAT); the image is changed through mtools.
options:
  path:
    aliases: [dest]
  settings:
    description:
      - The fields to set, by name as C(tivro-dat get) takes them (such as C(scannerName),
        C(pathList.4), C(copyPath1)), with their values.
      - Numbers may be given as numbers or strings; texts in UTF-8.
    type: dict
    default: {}
  raw:
    description:
      - Also store what the setup screen cannot show (C(tivro-dat set --raw)).
    type: bool
    default: false
  create:
    description:
      - Where I(path) does not exist, start it from I(sample) instead of failing.
    type: bool
    default: false
  sample:
    description:
      - The data file that I(create) starts from.
      - By default the suite's sample installed beside C(tivro-dat),
        C(../share/tivroset/tivro.dat) from its directory.
    type: path
  backup:
    description:
      - Before a change, keep a copy of the file (of the whole disk image for a file inside
        one) with a time stamp in its name.
    type: bool
    default: false
extends_documentation_fragment:
  - tivro.suite.tivro_dat
  - ansible.builtin.files
attributes:
  check_mode:
    support: full
    description: Nothing is written; the change is reported as it would be.
  diff_mode:
    support: full
    description: The changed fields with their values before and after.
notes:
  - The file options I(owner), I(group) and I(mode) apply to a plain data file, not to a file
    inside a disk image.
author:
  - tivroset developers (@tivroset)
'''

EXAMPLES = r'''
- name: The same scanner and sound on every office PC
  tivro.suite.tivro_setting:
    path: /srv/dos/TIVRO/TIVRO.DAT
    settings:
      scannerName: F-PROT
      soundSwitch: ton=aus
      copyPath1: 'D:\SICHER\'

- name: A data file inside an emulator's disk image, started from the sample if missing
  tivro.suite.tivro_setting:
    path: /var/lib/emulator/dos.img::/TIVRO/TIVRO.DAT
    create: true
    backup: true
    settings:
      keptNumber1: 4
'''

RETURN = r'''
changed_fields:
  description: The names of the fields whose stored value changed (or would change).
  returned: always
  type: list
  elements: str
  sample: [scannerName]
before:
  description: The named fields' values before, as C(tivro-dat show --json) gives them.
  returned: always
  type: dict
  sample: {scannerName: SCAN}
after:
  description: >-
    The named fields' values after: read back from the file after writing, or as they would
    be stored in check mode.
  returned: always
  type: dict
  sample: {scannerName: F-PROT}
created:
  description: Whether the file was (or would be) started from the sample.
  returned: always
  type: bool
  sample: false
backup_file:
  description: The copy kept before the change.
  returned: when a backup was made
  type: str
  sample: /srv/dos/TIVRO/TIVRO.DAT.4711.2027-01-04@05:30:00~
msg:
  description: What was done.
  returned: always
  type: str
  sample: 1 field changed
'''

import json
import os

from ansible.module_utils.basic import AnsibleModule
from ansible.module_utils.common.text.converters import to_text

from ansible_collections.tivro.suite.plugins.module_utils.tivro_dat import (
    image_of, is_image_path, run_tivro_dat, run_tivro_dat_json, sample_path, tivro_dat_path)


def value_text(value):
    if isinstance(value, bool):
        return 'true' if value else 'false'
    return to_text(value)


def set_arguments(module, path, options):
    arguments = ['set'] + options
    if module.params['raw']:
        arguments.append('--raw')
    if module.params['create']:
        arguments += ['--from', sample_path(module, tivro_dat_path(module))]
    arguments.append(path)
    for name, value in module.params['settings'].items():
        arguments.append('%s=%s' % (name, value_text(value)))
    return arguments


def diff_text(fields, side):
    return ''.join('%s = %s\n' % (field['name'], json.dumps(field[side], ensure_ascii=False))
                   for field in fields if field['changed'])


def read_back(module, path, names):
    shown = run_tivro_dat_json(module, ['show', '--json', path])
    values = dict((field['name'], field['value']) for field in shown['fields'])
    return dict((name, values.get(name)) for name in names)


def main():
    module = AnsibleModule(
        argument_spec=dict(
            path=dict(type='path', required=True, aliases=['dest']),
            settings=dict(type='dict', default={}),
            raw=dict(type='bool', default=False),
            create=dict(type='bool', default=False),
            sample=dict(type='path'),
            backup=dict(type='bool', default=False),
            executable=dict(type='path'),
        ),
        add_file_common_args=True,
        supports_check_mode=True,
    )
    path = module.params['path']
    image = is_image_path(path)
    if not image and not os.path.exists(path) and not module.params['create']:
        module.fail_json(msg='%s does not exist (create: true starts it from the sample)' % path)

    result = dict(changed=False, changed_fields=[], before={}, after={}, created=False)
    if module.params['settings']:
        report = run_tivro_dat_json(module, set_arguments(module, path, ['--dry-run', '--json']))
        fields = report['fields']
        result['before'] = dict((field['name'], field['before']) for field in fields)
        result['after'] = dict((field['name'], field['after']) for field in fields)
        result['changed_fields'] = [field['name'] for field in fields if field['changed']]
        result['created'] = report['created']
        result['changed'] = report['changed']
        if module._diff and report['changed']:
            result['diff'] = dict(before=diff_text(fields, 'before'), after=diff_text(fields, 'after'),
                                  before_header=path, after_header=path)
        if report['changed'] and not module.check_mode:
            if module.params['backup'] and not report['created']:
                result['backup_file'] = module.backup_local(image_of(path) if image else path)
            run_tivro_dat(module, set_arguments(module, path, []))
            # What is stored is what the file gives back, not what was asked.
            result['after'] = read_back(module, path, list(result['after']))
            if result['after'] != dict((field['name'], field['after']) for field in fields):
                module.fail_json(msg='%s holds other values than were written' % path, **result)

    if not image and os.path.exists(path):
        file_args = module.load_file_common_arguments(module.params, path=path)
        result['changed'] = module.set_fs_attributes_if_different(file_args, result['changed'])

    count = len(result['changed_fields'])
    if not result['changed']:
        result['msg'] = 'nothing to change'
    elif count == 0:
        result['msg'] = 'file attributes changed'
    elif module.check_mode:
        result['msg'] = '%d field%s would change' % (count, '' if count == 1 else 's')
    else:
        result['msg'] = '%d field%s changed' % (count, '' if count == 1 else 's')
    module.exit_json(path=path, **result)


if __name__ == '__main__':
    main()
