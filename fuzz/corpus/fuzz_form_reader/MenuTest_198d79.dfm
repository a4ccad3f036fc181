object MenuForm: TMenuForm
  ClientHeight = 100
  ClientWidth = 200
  object Box: TMenuBox
    Left = 0
    Top = 0
    Width = 100
    Height = 50
    PopupMenu = Menu
  end
  object Images: TImageList
  end
  object Acts: TActionList
    object SaveAct: TAction
      Caption = '&Save'
    end
  end
  object Menu: TPopupMenu
    Images = Images
    Alignment = paRight
    object MenuOpen: TMenuItem
      Caption = '&Open'
      ImageIndex = 0
      ShortCut = 16463
      OnClick = OpenClick
    end
    object MenuLine: TMenuItem
      Caption = '-'
    end
    object MenuRecent: TMenuItem
      Caption = 'Recent'
      object MenuFile: TMenuItem
        Caption = 'File'
        RadioItem = True
        Checked = True
      end
    end
    object MenuSave: TMenuItem
      Action = SaveAct
    end
  end
end
